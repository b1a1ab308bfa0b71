# The Korean font's licence and the notices of the libraries the programs
# link (and what those link), as Debian states them in each package's
# copyright file on the build machine: the Windows programs link the same
# Debian sources statically, the Debian package links the packages.
#
# ondari_write_notices(DIR) writes DIR/FONT_LICENSE.txt and
# DIR/THIRD_PARTY_NOTICES.txt when CMake runs.
set(ONDARI_DEBIAN_DOC_DIR /usr/share/doc CACHE PATH "Where Debian's packages keep their copyright files")

# Library, as it is called, and the Debian package whose copyright file covers it.
set(_ondari_notice_libraries
    "SDL2|libsdl2-2.0-0" "SDL2_ttf|libsdl2-ttf-2.0-0" "FreeType (linked by SDL2_ttf)|libfreetype6"
    "SDL2_image|libsdl2-image-2.0-0" "libpng (linked by SDL2_image)|libpng16-16"
    "zlib (linked by libpng and FreeType)|zlib1g")

function(_ondari_copyright_of package out)
  set(file ${ONDARI_DEBIAN_DOC_DIR}/${package}/copyright)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${file} is missing: install the Debian package ${package} (tools/lib/common.sh lists it)")
  endif()
  file(READ ${file} text)
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

function(ondari_write_notices dir)
  _ondari_copyright_of(fonts-nanum font)
  file(WRITE ${dir}/FONT_LICENSE.txt
       "The Korean font of Ondari, assets/fonts/malgun.ttf, is NanumGothic, under the SIL Open Font License 1.1.\n"
       "Its copyright and licence as Debian's fonts-nanum package states them:\n\n${font}")
  set(notices "Ondari uses these libraries. Their copyright and licences follow, as Debian's packages state them.\n")
  set(libraries ${_ondari_notice_libraries})
  if(TARGET ondari-centre)
    list(APPEND libraries "cpp-httplib (in ondari-centre)|libcpp-httplib0.11" "libsodium (in ondari-centre)|libsodium23"
         "OpenSSL (in ondari-centre)|libssl3")
  endif()
  foreach(entry ${libraries})
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 library)
    list(GET parts 1 package)
    _ondari_copyright_of(${package} text)
    string(APPEND notices "\n==============================================================================\n"
           "${library} (Debian package ${package})\n"
           "==============================================================================\n\n${text}")
  endforeach()
  file(WRITE ${dir}/THIRD_PARTY_NOTICES.txt "${notices}")
endfunction()
