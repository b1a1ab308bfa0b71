# The program's files beside the executables (the faces are drawn, not
# shipped): the window's icon and the Korean interface font under its first candidate name. The bold face: the
# regular one is thin for older eyes, and the browser page shows its texts
# bold as well.
set(_ondari_bold_face "/usr/share/fonts/truetype/nanum/NanumGothicBold.ttf")
set(ONDARI_KOREAN_FONT "${_ondari_bold_face}" CACHE FILEPATH "Korean TrueType face copied to assets/fonts/malgun.ttf")
# A build tree configured when the regular face was the default moves on.
if(ONDARI_KOREAN_FONT STREQUAL "/usr/share/fonts/truetype/nanum/NanumGothic.ttf")
  set_property(CACHE ONDARI_KOREAN_FONT PROPERTY VALUE "${_ondari_bold_face}")
endif()
set(ONDARI_DEFAULT_FACE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    CACHE FILEPATH "TrueType face compiled into the program as the last fallback")

set(ONDARI_ASSET_OUTPUTS)

# The application icon the window shows (the launcher's, from tools/faces).
set(ONDARI_WINDOW_ICON ${CMAKE_SOURCE_DIR}/assets/app_icon/ondari_64.png)
set(out ${CMAKE_BINARY_DIR}/assets/app_icon/ondari_64.png)
add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ONDARI_WINDOW_ICON} ${out}
                   DEPENDS ${ONDARI_WINDOW_ICON} VERBATIM)
list(APPEND ONDARI_ASSET_OUTPUTS ${out})

if(NOT EMSCRIPTEN)
  if(EXISTS ${ONDARI_KOREAN_FONT})
    set(out ${CMAKE_BINARY_DIR}/assets/fonts/malgun.ttf)
    add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${ONDARI_KOREAN_FONT} ${out}
                       DEPENDS ${ONDARI_KOREAN_FONT} VERBATIM)
    list(APPEND ONDARI_ASSET_OUTPUTS ${out})
  else()
    message(WARNING "No Korean font at ${ONDARI_KOREAN_FONT}: install fonts-nanum")
  endif()
endif()
# The note the guide screen points to travels with the program.
set(out ${CMAKE_BINARY_DIR}/RESEARCH_BASIS.md)
add_custom_command(OUTPUT ${out} COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/RESEARCH_BASIS.md ${out}
                   DEPENDS ${CMAKE_SOURCE_DIR}/RESEARCH_BASIS.md VERBATIM)
list(APPEND ONDARI_ASSET_OUTPUTS ${out})
add_custom_target(ondari_assets ALL DEPENDS ${ONDARI_ASSET_OUTPUTS})

# The compiled-in face, so that a font always exists (generated in src/gfx).
set(ONDARI_DEFAULT_FACE_CPP ${CMAKE_BINARY_DIR}/generated/default_face_data.cpp)
