# libFuzzer builds (tools/fuzz.sh): clang, with the sanitizers on. The
# project's libraries get the fuzzer's coverage hooks so that it can steer
# into their branches; each target links libFuzzer's main.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "ONDARI_FUZZERS needs clang (configure with -DCMAKE_CXX_COMPILER=clang++)")
endif()
if(NOT ONDARI_SANITIZE)
  message(FATAL_ERROR "ONDARI_FUZZERS needs -DONDARI_SANITIZE=ON")
endif()

foreach(dir ${ONDARI_LAYERS})
  get_property(lib_targets DIRECTORY ${CMAKE_SOURCE_DIR}/src/${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS lib_targets)
    get_target_property(kind ${t} TYPE)
    if(kind STREQUAL "STATIC_LIBRARY")
      target_compile_options(${t} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  endforeach()
endforeach()

add_custom_target(ondari_fuzzers)

# ondari_fuzz_target(NAME LIBS ...): fuzz_NAME from fuzz_NAME.cpp.
function(ondari_fuzz_target name)
  cmake_parse_arguments(F "" "" "LIBS" ${ARGN})
  add_executable(fuzz_${name} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz_${name}.cpp)
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE ${F_LIBS} ondari_warnings)
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  add_dependencies(ondari_fuzzers fuzz_${name})
endfunction()
