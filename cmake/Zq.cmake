# Shared build conventions: warnings, sanitizers and the helpers every folder
# uses to declare its library, tests, fuzz targets and benchmarks.

set(ZQ_WARNINGS -Wall -Wextra)
if(ZQ_WERROR)
  list(APPEND ZQ_WARNINGS -Werror)
endif()

# clang's function-type check cannot be emitted for split coroutines (the
# back end stops with "Cannot represent a difference across sections"), and
# the engine's routines are coroutines: clang builds leave that one check out.
set(zq_no_function_check "")
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  set(zq_no_function_check -fno-sanitize=function)
endif()

# Debug sections go compressed (zlib) into every object and program: a third
# of the size on disk, and debuggers and the sanitizers' symbolizers read
# them as they are.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS -gz)
set(CMAKE_REQUIRED_LINK_OPTIONS -gz)
check_cxx_source_compiles("int main() { return 0; }" ZQ_HAS_COMPRESSED_DEBUG)
unset(CMAKE_REQUIRED_FLAGS)
unset(CMAKE_REQUIRED_LINK_OPTIONS)
if(ZQ_HAS_COMPRESSED_DEBUG)
  add_compile_options(-gz)
  add_link_options(-gz)
endif()

# The sanitizer and fuzzer builds exist to run the tests and fuzzers once in
# CI: -O1 (what the sanitizers' own documentation recommends) and line tables
# only (all a report's stack needs) keep their compile time near the normal
# build's. These come after the build type's -O2 -g and win over them.
set(zq_checked_build_flags -O1 -g1)
# GCC's flow-based warnings come and go with the optimisation level and the
# instrumentation (at -O1 it flags Asio's coroutine frames, std::regex and
# snprintf widths it cannot bound); the normal -O2 build is the one that
# holds the code to them.
if((ZQ_SANITIZE OR ZQ_FUZZ) AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  list(APPEND ZQ_WARNINGS -Wno-maybe-uninitialized -Wno-format-truncation -Wno-mismatched-new-delete)
endif()

if(ZQ_SANITIZE)
  add_compile_options(${zq_checked_build_flags})
  add_compile_options(-fsanitize=${ZQ_SANITIZE} -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  if(ZQ_SANITIZE MATCHES "undefined")
    add_compile_options(${zq_no_function_check})
  endif()
  add_link_options(-fsanitize=${ZQ_SANITIZE})
endif()

if(ZQ_FUZZ)
  add_compile_options(${zq_checked_build_flags})
  # Instrument every library for coverage; only the fuzz targets link the driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer ${zq_no_function_check})
  add_link_options(-fsanitize=address,undefined)
endif()

# The checked builds' programs are mostly the sanitizers' data, each test
# program a full copy: on disk they are kept as small as they can be.
# AddressSanitizer's and the fuzzers' programs are linked at a fixed address
# (-no-pie), which drops the third of each that is load-time relocations of
# that data (ThreadSanitizer needs position-independent programs); their
# libraries are thin archives that name the objects instead of copying them.
if(ZQ_FUZZ OR (ZQ_SANITIZE AND NOT ZQ_SANITIZE MATCHES "thread"))
  add_link_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-no-pie>)
endif()
if(ZQ_SANITIZE OR ZQ_FUZZ)
  foreach(lang C CXX)
    set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
    set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
  endforeach()
endif()

# The layer map's check: a library may link only zq_ libraries declared
# before it (the order of ZQ_MODULES), so a link that points up, or a cycle,
# stops the configuration. Each declared library is recorded for the
# layering test (build/libraries.txt: "name|folder|deps|sources", its zq_
# dependencies and its own sources, both space-separated, from the
# repository's root).
function(zq_declare_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  get_property(declared GLOBAL PROPERTY ZQ_DECLARED_LIBRARIES)
  set(zq_deps)
  foreach(dep IN LISTS ARG_DEPS)
    if(dep MATCHES "^zq_")
      if(NOT dep IN_LIST declared)
        message(FATAL_ERROR "${name} links ${dep}, which ZQ_MODULES declares later")
      endif()
      list(APPEND zq_deps ${dep})
    endif()
  endforeach()
  set(sources)
  foreach(src IN LISTS ARG_SOURCES)
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
    file(RELATIVE_PATH in_build ${PROJECT_BINARY_DIR} ${abs})
    # Generated sources belong to the build, not to the tracked tree.
    if(NOT rel MATCHES "^\\.\\./" AND in_build MATCHES "^\\.\\./")
      list(APPEND sources ${rel})
    endif()
  endforeach()
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  list(JOIN zq_deps " " deps_text)
  list(JOIN sources " " sources_text)
  set_property(GLOBAL APPEND PROPERTY ZQ_DECLARED_LIBRARIES ${name})
  set_property(GLOBAL APPEND PROPERTY ZQ_LIBRARY_LINES "${name}|${folder}|${deps_text}|${sources_text}")
endfunction()

# zq_library(<name> [STATIC|SHARED|MODULE] [SOURCES ...] [DEPS ...])
# Without SOURCES every *.cpp directly in the folder is taken; a folder with
# none is a header-only (interface) library. STATIC is the default. Every
# library is position-independent, so that any of them can go into a SHARED
# library or a MODULE (a plugin loaded by file name at run time, as the
# native battle core is; it is written to the build's modules/ folder).
# A zq_ dependency must be declared earlier (see zq_declare_library).
function(zq_library name)
  cmake_parse_arguments(ARG "STATIC;SHARED;MODULE" "" "SOURCES;DEPS" ${ARGN})
  set(kind STATIC)
  foreach(k IN ITEMS SHARED MODULE)
    if(ARG_${k})
      set(kind ${k})
    endif()
  endforeach()
  if(NOT ARG_SOURCES)
    file(GLOB ARG_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  zq_declare_library(${name} SOURCES ${ARG_SOURCES} DEPS ${ARG_DEPS})
  if(NOT ARG_SOURCES)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} ${kind} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  if(kind STREQUAL "MODULE")
    set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/modules)
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/generated)
  target_compile_options(${name} PRIVATE ${ZQ_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# zq_lua_library(<name> [SOURCES ...] [DEPS ...])
# A library of script bindings: a zq_library that links the binding layer and
# compiles with its headers precompiled (the binding templates are most of a
# binding file's compile time). A precompiled header is some 80 MB on disk
# and there are dozens of binding libraries, so they share one
# (zq_lua_binding_pch); a compiler takes a precompiled header only under the
# macro definitions it was made with, so a library that gets definitions of
# its own from what it links makes its own instead. The choice is made once
# every folder has added its definitions and links.
set(ZQ_LUA_BINDING_HEADERS
  ${PROJECT_SOURCE_DIR}/platform/lua/lua_bind.h
  ${PROJECT_SOURCE_DIR}/platform/lua/lua_class.h
  ${PROJECT_SOURCE_DIR}/platform/lua/lua_delegate.h
  ${PROJECT_SOURCE_DIR}/platform/lua/lua_state.h)
function(zq_lua_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  set(sources)
  if(ARG_SOURCES)
    set(sources SOURCES ${ARG_SOURCES})
  endif()
  zq_library(${name} ${sources} DEPS zq_lua ${ARG_DEPS})
  get_target_property(type ${name} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    return()
  endif()
  if(NOT TARGET zq_lua_binding_pch)
    set(anchor ${PROJECT_BINARY_DIR}/zq_lua_binding_pch.cpp)
    if(NOT EXISTS ${anchor})
      file(WRITE ${anchor} "")
    endif()
    add_library(zq_lua_binding_pch OBJECT ${anchor})
    set_target_properties(zq_lua_binding_pch PROPERTIES POSITION_INDEPENDENT_CODE ON)
    target_compile_options(zq_lua_binding_pch PRIVATE ${ZQ_WARNINGS})
    target_link_libraries(zq_lua_binding_pch PRIVATE zq_lua)
    target_precompile_headers(zq_lua_binding_pch PRIVATE ${ZQ_LUA_BINDING_HEADERS})
  endif()
  # A deferred call reads its arguments when it runs: the name goes in now.
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${CMAKE_SOURCE_DIR}]] CALL zq_choose_binding_pch [[${name}]])")
endfunction()

# The compile definitions a target compiles with: its own and those its
# links carry (a static library's private links, $<LINK_ONLY:...>, carry
# none).
function(zq_compile_definitions target out)
  get_target_property(defs ${target} COMPILE_DEFINITIONS)
  if(NOT defs)
    set(defs)
  endif()
  get_target_property(queue ${target} LINK_LIBRARIES)
  if(NOT queue)
    set(queue)
  endif()
  set(seen)
  while(queue)
    list(POP_FRONT queue item)
    if(item MATCHES "^\\$<LINK_ONLY:" OR NOT TARGET "${item}" OR item IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${item})
    get_target_property(more ${item} INTERFACE_COMPILE_DEFINITIONS)
    if(more)
      list(APPEND defs ${more})
    endif()
    get_target_property(links ${item} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND queue ${links})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES defs)
  list(SORT defs)
  set(${out} "${defs}" PARENT_SCOPE)
endfunction()

function(zq_choose_binding_pch name)
  zq_compile_definitions(zq_lua_binding_pch shared)
  zq_compile_definitions(${name} own)
  if(own STREQUAL shared)
    target_precompile_headers(${name} REUSE_FROM zq_lua_binding_pch)
  else()
    target_precompile_headers(${name} PRIVATE ${ZQ_LUA_BINDING_HEADERS})
  endif()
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
  zq_test_needs(${labels} ${name})
endfunction()

# zq_test_needs(<label> <target>...)
# What the tests of that label need built besides their test programs: the
# programs a process test (add_test) runs or starts. The stage targets below
# build exactly this.
function(zq_test_needs label)
  set_property(GLOBAL APPEND PROPERTY ZQ_TEST_NEEDS_ALL ${ARGN})
  set_property(GLOBAL APPEND PROPERTY ZQ_TEST_NEEDS_${label} ${ARGN})
endfunction()

# One target per CI stage, so that a stage builds only what it runs:
#   zq_stage_tests          every test program and what the process tests run
#   zq_stage_threads_tests  the same for the tests labelled "threads" only
#   zq_stage_fuzzers        the fuzz targets
# (Made once every folder has declared its targets.)
function(zq_define_stage_targets)
  foreach(stage IN ITEMS tests threads_tests fuzzers)
    set(property ZQ_TEST_NEEDS_ALL)
    if(stage STREQUAL "threads_tests")
      set(property ZQ_TEST_NEEDS_threads)
    elseif(stage STREQUAL "fuzzers")
      set(property ZQ_FUZZER_TARGETS)
    endif()
    get_property(targets GLOBAL PROPERTY ${property})
    list(REMOVE_DUPLICATES targets)
    add_custom_target(zq_stage_${stage})
    if(targets)
      add_dependencies(zq_stage_${stage} ${targets})
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zq_define_stage_targets)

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
  set_property(GLOBAL APPEND PROPERTY ZQ_FUZZER_TARGETS ${name})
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

# zq_flatbuffers_library(<name> SCHEMAS ... [FIELD_LISTS])
# Compiles FlatBuffers schemas with flatc at build time into
# ${PROJECT_BINARY_DIR}/generated/<folder of the schema>/<schema>_generated.h,
# so that "config/schema/model.fbs" is included as
# "config/schema/model_generated.h". <name> is an interface library that
# carries the generated headers, the FlatBuffers headers and the build order.
# Schemas include each other by sibling name ("sub_tables.fbs").
# With FIELD_LISTS each schema also gets <schema>_fields.h: one macro
# ZQ_FBS_FIELDS_<Table>(F) per table, expanding F(SHAPE, Field) for every
# field in order, SHAPE being SCALAR, STRING, TABLE or VECTOR, so that C++
# code can wrap every field without naming them twice.
find_package(FlatBuffers CONFIG QUIET)
if(NOT TARGET flatbuffers::flatc)
  find_program(ZQ_FLATC flatc REQUIRED)
  add_executable(flatbuffers::flatc IMPORTED)
  set_target_properties(flatbuffers::flatc PROPERTIES IMPORTED_LOCATION ${ZQ_FLATC})
endif()
set(ZQ_FBS_FIELDS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/zq_fbs_fields.cmake)

function(zq_flatbuffers_library name)
  cmake_parse_arguments(ARG "FIELD_LISTS" "" "SCHEMAS" ${ARGN})
  set(all_schemas)
  foreach(schema IN LISTS ARG_SCHEMAS)
    get_filename_component(abs ${schema} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND all_schemas ${abs})
  endforeach()
  set(outputs)
  foreach(abs IN LISTS all_schemas)
    get_filename_component(dir ${abs} DIRECTORY)
    get_filename_component(base ${abs} NAME_WE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${dir})
    set(out_dir ${PROJECT_BINARY_DIR}/generated/${rel})
    set(header ${out_dir}/${base}_generated.h)
    # Every schema of the library is a dependency: includes are not scanned.
    add_custom_command(OUTPUT ${header}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND flatbuffers::flatc --cpp --no-warnings -I ${dir} -o ${out_dir} ${abs}
      DEPENDS ${all_schemas} flatbuffers::flatc
      COMMENT "flatc ${rel}/${base}.fbs"
      VERBATIM)
    list(APPEND outputs ${header})
    if(ARG_FIELD_LISTS)
      set(fields ${out_dir}/${base}_fields.h)
      add_custom_command(OUTPUT ${fields}
        COMMAND ${CMAKE_COMMAND} -DSCHEMA=${abs} -DOUT=${fields} -P ${ZQ_FBS_FIELDS_SCRIPT}
        DEPENDS ${abs} ${ZQ_FBS_FIELDS_SCRIPT}
        COMMENT "Field lists of ${rel}/${base}.fbs"
        VERBATIM)
      list(APPEND outputs ${fields})
    endif()
  endforeach()
  zq_declare_library(${name})
  add_custom_target(${name}_generate DEPENDS ${outputs})
  add_library(${name} INTERFACE)
  target_include_directories(${name} INTERFACE ${PROJECT_BINARY_DIR}/generated)
  if(TARGET flatbuffers::flatbuffers)
    get_target_property(fb_inc flatbuffers::flatbuffers INTERFACE_INCLUDE_DIRECTORIES)
    if(fb_inc)
      target_include_directories(${name} SYSTEM INTERFACE ${fb_inc})
    endif()
  endif()
  add_dependencies(${name} ${name}_generate)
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
  zq_declare_library(${name} DEPS ${ARG_DEPS})
  add_library(${name} STATIC ${sources})
  # Generated code is not held to the project's warning flags.
  target_include_directories(${name} SYSTEM PUBLIC ${PROJECT_BINARY_DIR}/generated ${gen_dirs})
  target_link_libraries(${name} PUBLIC protobuf::libprotobuf ${ARG_DEPS})
endfunction()
