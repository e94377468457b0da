# Warnings are errors on our own code.
function(quelta_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror)
endfunction()

# One static library per subsystem, made of every source of its folder.
function(quelta_subsystem_library name folder)
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.h)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  quelta_warnings(${name})
endfunction()

# A test executable per subsystem, run twice by CTest: under a French locale
# (decimal comma) and under an English one. WIDGETS gives it a widgets application.
function(quelta_test_suite name)
  cmake_parse_arguments(ARG "WIDGETS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_WIDGETS)
    set(entry quelta_test_main_widgets)
  else()
    set(entry quelta_test_main)
  endif()
  target_link_libraries(${name} PRIVATE ${entry} quelta_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  quelta_warnings(${name})
  foreach(locale fr_FR en_US)
    add_test(NAME ${name}_${locale} COMMAND ${name})
    set_tests_properties(${name}_${locale} PROPERTIES
      ENVIRONMENT "QUELTA_TEST_LOCALE=${locale};QT_QPA_PLATFORM=offscreen"
      TIMEOUT 600)
  endforeach()
endfunction()
