# A check that every header compiles on its own and every source file outside its batch,
# so that no file leans on an include of a file compiled before it. Each is compiled for
# its errors only (-fsyntax-only) with the flags of the target it belongs to:
# - every source file of a target compiled in batches;
# - every header that no file compiled alone opens with (a source file's first include
#   is its own header, so compiling the source alone checks that header too), through a
#   generated file that includes only it.
# Which header each source file opens with is read when the build is configured. The
# launcher leaves an empty object file behind each check, so a build repeats only the
# checks whose files changed.

# Which target's flags a header is compiled with: the first folder that holds it.
set(compile_alone_header_homes
  platform/canvas platform_canvas
  platform/widgets platform_widgets
  platform platform_core
  chartcontrol/typelib plotvane_typelib
  chartcontrol plotvane_core
  simulator kesto_lib
  tests tarvento_tests
  bench tarvento_bench
  tools marketgen)
set(compile_alone_targets platform_core platform_canvas platform_widgets plotvane_typelib
    plotvane_core Plotvane kesto_lib kesto marketgen tv1gen test_support tarvento_tests
    tarvento_bench)

# The packages the tests and the benchmarks link, whose targets are seen only in the
# folders that found them.
find_package(GTest REQUIRED)
if(TARGET tarvento_bench)
  find_package(benchmark REQUIRED)
endif()

# A check target holding `sources`, compiled with the flags of `home`.
function(compile_alone_target name home)
  add_library(${name} OBJECT ${ARGN})
  set(launcher sh ${PROJECT_SOURCE_DIR}/tools/compile_alone.sh)
  if(CCACHE_PROGRAM)
    list(APPEND launcher ${CCACHE_PROGRAM})
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD OFF EXPORT_COMPILE_COMMANDS OFF
    CXX_COMPILER_LAUNCHER "${launcher}")
  foreach(property INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS LINK_LIBRARIES)
    get_target_property(values ${home} ${property})
    if(NOT values)
      continue()
    endif()
    if(property STREQUAL "INCLUDE_DIRECTORIES")
      target_include_directories(${name} PRIVATE ${values})
    elseif(property STREQUAL "COMPILE_DEFINITIONS")
      target_compile_definitions(${name} PRIVATE ${values})
    elseif(property STREQUAL "COMPILE_OPTIONS")
      target_compile_options(${name} PRIVATE ${values})
    else()
      # For the include folders and definitions the linked libraries hand on.
      target_link_libraries(${name} PRIVATE ${values})
    endif()
  endforeach()
  target_compile_options(${name} PRIVATE -fsyntax-only)
  add_dependencies(compile_alone ${name})
endfunction()

add_custom_target(compile_alone)
set(opened_headers)
foreach(target ${compile_alone_targets})
  if(NOT TARGET ${target})
    continue()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(sources_in_batches)
  foreach(source ${sources})
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    list(APPEND sources_in_batches ${source})
    # The header the source file opens with, found as the compiler finds it.
    file(STRINGS ${source} first_directive REGEX "^[ \t]*#" LIMIT_COUNT 1)
    if(first_directive MATCHES "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
      cmake_path(GET source PARENT_PATH folder)
      set(header "${folder}/${CMAKE_MATCH_1}")
      if(NOT EXISTS ${header})
        set(header "${PROJECT_SOURCE_DIR}/${CMAKE_MATCH_1}")
      endif()
      cmake_path(NORMAL_PATH header)
      list(APPEND opened_headers ${header})
    endif()
  endforeach()
  get_target_property(in_batches ${target} UNITY_BUILD)
  if(in_batches AND sources_in_batches)
    compile_alone_target(${target}_sources_alone ${target} ${sources_in_batches})
  endif()
endforeach()

set(header_files_by_home)
foreach(tree platform chartcontrol simulator tests bench tools)
  file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${tree}/*.h)
  foreach(header ${headers})
    if(header IN_LIST opened_headers)
      continue()
    endif()
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${header})
    set(home)
    set(pairs ${compile_alone_header_homes})
    while(pairs AND NOT home)
      list(POP_FRONT pairs folder target)
      if(name MATCHES "^${folder}/" AND TARGET ${target})
        set(home ${target})
      endif()
    endwhile()
    if(NOT home)
      continue()
    endif()
    set(check ${CMAKE_BINARY_DIR}/compile_alone/${name}.cpp)
    file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${name}\"\n" @ONLY)
    list(APPEND header_checks_${home} ${check})
    list(APPEND header_homes ${home})
  endforeach()
endforeach()
if(header_homes)
  list(REMOVE_DUPLICATES header_homes)
endif()
foreach(home ${header_homes})
  compile_alone_target(${home}_headers_alone ${home} ${header_checks_${home}})
endforeach()
