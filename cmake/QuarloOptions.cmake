# Compiler flags shared by every target of the tree.
add_compile_options(-Wall -Wextra)
# GCC 12 reports -Wrestrict inside libstdc++ for plain string code once it is inlined under
# optimisation ("x" + s, s = "_"): the copy it warns about is sized from values a string can
# never hold, a known fault of that compiler. Unoptimised builds keep the warning.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
   AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<NOT:$<CONFIG:Debug>>:-Wno-restrict>)
endif()
if(QUARLO_WERROR)
  add_compile_options(-Werror)
endif()

# Debug information is kept compressed in objects, libraries and programs: the sanitizers'
# stack traces and gdb read it as before, and a sanitizer build of every test takes a
# fraction of the disk.
if(QUARLO_COMPRESS_DEBUG)
  add_compile_options(-gz)
  add_link_options(-gz)
endif()

# Programs keep their relative relocations packed (a sanitizer build's tables of check
# sites otherwise cost each test program tens of megabytes of relocations).
include(CheckLinkerFlag)
check_linker_flag(CXX "-Wl,-z,pack-relative-relocs" QUARLO_HAVE_PACKED_RELOCS)
if(QUARLO_HAVE_PACKED_RELOCS)
  add_link_options(-Wl,-z,pack-relative-relocs)
endif()

if(QUARLO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QUARLO_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(QUARLO_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# quarlo_glob_sources(<target> [PRIVATE]) adds every .cpp of the calling folder to a target.
function(quarlo_add_folder_sources target)
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  target_sources(${target} PRIVATE ${_sources})
endfunction()

# quarlo_add_layer(<target> [DEPS <libs...>]) makes the calling folder one static library:
# its .cpp files, its own folder as the public include directory, and the layers below it
# that it uses as public links. A header of a layer that is not linked is not on the include
# path, so an include that goes up a layer does not build.
# A folder that holds only headers so far becomes an interface library with the same
# include directory and links.
function(quarlo_add_layer target)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _layer_sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT _layer_sources)
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${target} STATIC)
  quarlo_add_folder_sources(${target})
  target_include_directories(${target} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${ARG_DEPS})
endfunction()

# quarlo_add_test_folder(<name> [SLOW] LIBS <libs...>) builds one test executable from the
# .cpp files of the calling folder and registers its tests with CTest; SLOW labels them
# "slow", which `ctest -LE slow` leaves out.
function(quarlo_add_test_folder name)
  cmake_parse_arguments(ARG "SLOW" "" "LIBS" ${ARGN})
  file(GLOB _sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT _sources)
    return()
  endif()
  add_executable(${name} ${_sources})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    QUARLO_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  set(_properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_SLOW)
    list(APPEND _properties LABELS slow)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${_properties})
endfunction()
