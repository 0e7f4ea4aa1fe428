# Helpers shared by every engine and plug-in module.

# Compiler warnings that every target of the project is built with.
function(seed_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  if(SEED_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# seed_module(Name SOURCES ... PUBLIC_DEPS ... PRIVATE_DEPS ...)
# One module = one static library with public/ as its include directory.
# Modules register themselves with static registrants, so anything linking
# them must keep every object file (see seed_link_modules).
function(seed_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name}
    PUBLIC  "${CMAKE_CURRENT_SOURCE_DIR}/public"
    PRIVATE "${CMAKE_CURRENT_SOURCE_DIR}/private")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  seed_warnings(${name})
  # Every module, for executables that link whatever modules they reach whole (fuzz/).
  set_property(GLOBAL APPEND PROPERTY SEED_MODULES ${name})
endfunction()

# Links modules whole, so that their static registrants are not dropped. The
# override makes every appearance of a module on the link line whole, also where
# it comes in as another module's dependency (CMake refuses to mix whole and plain
# appearances of one library). Name dependents before their dependencies
# (SortPlugin Engine CoreUObject), so that no library is linked whole twice.
function(seed_link_modules target)
  foreach(module ${ARGN})
    target_link_libraries(${target} PRIVATE ${module})
    set_property(TARGET ${target} PROPERTY LINK_LIBRARY_OVERRIDE_${module} WHOLE_ARCHIVE)
  endforeach()
endfunction()

# seed_test(Name SOURCES ... DEPS ... [LABELS ...] [PROPERTIES name value ...])
# One GoogleTest executable per module, registered with CTest. PROPERTIES are
# further CTest properties for every test of the executable (e.g. FIXTURES_REQUIRED).
function(seed_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;MODULES;LABELS;PROPERTIES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  if(ARG_MODULES)
    seed_link_modules(${name} ${ARG_MODULES})
  endif()
  seed_warnings(${name})
  set(properties ${ARG_PROPERTIES})
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
endfunction()
