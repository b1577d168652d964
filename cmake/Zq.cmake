# Shared build conventions: warnings, sanitizers and the helpers every folder
# uses to declare its library, tests, fuzz targets and benchmarks.

set(ZQ_WARNINGS -Wall -Wextra)
if(ZQ_WERROR)
  list(APPEND ZQ_WARNINGS -Werror)
endif()

if(ZQ_SANITIZE)
  add_compile_options(-fsanitize=${ZQ_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=${ZQ_SANITIZE})
endif()

if(ZQ_FUZZ)
  # Instrument every library for coverage; only the fuzz targets link the driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# zq_library(<name> [SOURCES ...] [DEPS ...] [INCLUDE_SYSTEM ...])
# Without SOURCES every *.cpp directly in the folder is taken.
function(zq_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${ZQ_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# zq_tests(<name> [SOURCES ...] DEPS ... [LABELS ...])
# Without SOURCES every tests/*.cpp is taken. LABELS is one label (test
# discovery does not carry a list): "threads" marks programs whose tests start
# threads, so CI runs them again under ThreadSanitizer; the default is "unit".
function(zq_tests name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ZQ_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  set(labels ${ARG_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
    PROPERTIES LABELS "${labels}"
    DISCOVERY_TIMEOUT 60)
endfunction()

# zq_fuzzer(<name> SOURCES ... DEPS ... [CORPUS dir])
function(zq_fuzzer name)
  if(NOT ZQ_FUZZ)
    return()
  endif()
  cmake_parse_arguments(ARG "" "CORPUS" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ZQ_WARNINGS} -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY ZQ_FUZZERS "${name}|${ARG_CORPUS}")
endfunction()

# zq_benchmark(<name> SOURCES ... DEPS ...)
function(zq_benchmark name)
  if(NOT ZQ_BENCH)
    return()
  endif()
  find_package(benchmark REQUIRED)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${ZQ_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark benchmark::benchmark_main)
endfunction()

# zq_proto_library(<name> PROTOS a.proto ... [DEPS ...])
# Compiles the schema files with protoc at build time into
# ${PROJECT_BINARY_DIR}/generated/<folder>/ and builds them as one library.
# The files import each other by bare file name, so that folder is on the
# include path too; code includes "<folder>/<file>.pb.h" from the root.
find_package(Protobuf REQUIRED)
function(zq_proto_library name)
  cmake_parse_arguments(ARG "" "" "PROTOS;DEPS" ${ARGN})
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(out_dir ${PROJECT_BINARY_DIR}/generated/${rel})
  file(MAKE_DIRECTORY ${out_dir})
  set(sources)
  set(proto_paths)
  foreach(proto IN LISTS ARG_PROTOS)
    get_filename_component(abs ${proto} ABSOLUTE)
    list(APPEND proto_paths ${abs})
  endforeach()
  foreach(abs IN LISTS proto_paths)
    get_filename_component(dir ${abs} DIRECTORY)
    get_filename_component(stem ${abs} NAME_WE)
    file(RELATIVE_PATH sub ${CMAKE_CURRENT_SOURCE_DIR} ${dir})
    set(gen_dir ${out_dir})
    if(sub)
      set(gen_dir ${out_dir}/${sub})
    endif()
    set(cc ${gen_dir}/${stem}.pb.cc)
    set(hh ${gen_dir}/${stem}.pb.h)
    add_custom_command(
      OUTPUT ${cc} ${hh}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${gen_dir}
      COMMAND protobuf::protoc -I ${dir} --cpp_out=${gen_dir} ${abs}
      DEPENDS ${proto_paths} protobuf::protoc
      COMMENT "protoc ${rel}/${sub}/${stem}.proto"
      VERBATIM)
    list(APPEND sources ${cc})
    list(APPEND gen_dirs ${gen_dir})
  endforeach()
  list(REMOVE_DUPLICATES gen_dirs)
  add_library(${name} STATIC ${sources})
  # Generated code is not held to the project's warning flags.
  target_include_directories(${name} SYSTEM PUBLIC ${PROJECT_BINARY_DIR}/generated ${gen_dirs})
  target_link_libraries(${name} PUBLIC protobuf::libprotobuf ${ARG_DEPS})
endfunction()
