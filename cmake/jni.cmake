# The device-language query and the share intent against a real Java VM. The VM is opened at run time from an installed
# JDK, so only the JDK's headers are needed here; without a JDK the test is reported as skipped.
if(ANDROID)
  return()  # the Android build compiles the JNI code itself, against the NDK's headers
endif()

# Debian's JDK sits behind /usr/bin/javac without JAVA_HOME set: start the search from there.
if(NOT DEFINED JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME})
  find_program(TB_JAVAC javac)
  if(TB_JAVAC)
    get_filename_component(TB_JAVAC_REAL "${TB_JAVAC}" REALPATH)
    get_filename_component(TB_JDK_BIN "${TB_JAVAC_REAL}" DIRECTORY)
    get_filename_component(JAVA_HOME "${TB_JDK_BIN}" DIRECTORY)
  endif()
endif()
find_package(JNI COMPONENTS JVM)

if(NOT JNI_FOUND)
  message(STATUS "JDK not found: the JNI locale and share tests are skipped")
  add_test(NAME jni_locale_skipped
    COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: no JDK found at configure time, the JNI locale test did not run")
  add_test(NAME jni_share_skipped
    COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: no JDK found at configure time, the JNI share test did not run")
  set_tests_properties(jni_locale_skipped jni_share_skipped PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
  return()
endif()

file(GLOB TB_JNI_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/engine/platform/jni/*.cc)
add_executable(tarrowby_jni_tests ${TB_JNI_TEST_SOURCES} ${CMAKE_SOURCE_DIR}/engine/platform/jni_locale.cpp)
target_include_directories(tarrowby_jni_tests PRIVATE ${CMAKE_SOURCE_DIR} ${JNI_INCLUDE_DIRS})
target_compile_options(tarrowby_jni_tests PRIVATE ${TB_WARNINGS})
target_compile_definitions(tarrowby_jni_tests PRIVATE TARROWBY_JNI_BRIDGE=1
  TARROWBY_CONFIGURED_LIBJVM="${JAVA_JVM_LIBRARY}")
target_link_libraries(tarrowby_jni_tests PRIVATE GTest::gtest ${CMAKE_DL_LIBS})

# LeakSanitizer's exit-time scan stops every thread of the process, the Java VM's too, and the VM's
# own signal handling makes it crash; address and undefined-behaviour checks stay on.
set(TB_JNI_TEST_ENV "")
if(TARROWBY_SANITIZE)
  set(TB_JNI_TEST_ENV ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1")
endif()

# One Java VM per process: each language is its own run, and each test its own process. Polish is
# asked for outside Poland, since the country must not matter.
foreach(tb_locale "pl;DE" "en;US")
  list(GET tb_locale 0 tb_language)
  list(GET tb_locale 1 tb_country)
  gtest_discover_tests(tarrowby_jni_tests
    TEST_PREFIX "jni.${tb_language}_${tb_country}."
    EXTRA_ARGS --language=${tb_language} --country=${tb_country}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120 ${TB_JNI_TEST_ENV})
endforeach()

# The share intent. The stand-in Android classes under share/java are compiled here; one run has
# them on the class path, the other has none, as on a machine without Android.
find_program(TB_JAVAC_FOR_TESTS javac HINTS "${JAVA_HOME}/bin" ENV JAVA_HOME PATH_SUFFIXES bin)
if(NOT TB_JAVAC_FOR_TESTS)
  message(STATUS "javac not found: the JNI share test is skipped")
  add_test(NAME jni_share_skipped
    COMMAND ${CMAKE_COMMAND} -E echo "SKIPPED: no javac found at configure time, the JNI share test did not run")
  set_tests_properties(jni_share_skipped PROPERTIES SKIP_REGULAR_EXPRESSION "SKIPPED:")
  return()
endif()

set(TB_SHARE_JAVA_DIR ${CMAKE_SOURCE_DIR}/tests/engine/platform/jni/share/java)
file(GLOB_RECURSE TB_SHARE_JAVA_SOURCES CONFIGURE_DEPENDS ${TB_SHARE_JAVA_DIR}/*.java)
set(TB_SHARE_CLASSES ${CMAKE_BINARY_DIR}/jni_share_classes)
set(TB_SHARE_CLASSES_STAMP ${CMAKE_BINARY_DIR}/jni_share_classes.stamp)
add_custom_command(OUTPUT ${TB_SHARE_CLASSES_STAMP}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${TB_SHARE_CLASSES}
  COMMAND ${TB_JAVAC_FOR_TESTS} -encoding UTF-8 -Xlint:all -Werror -d ${TB_SHARE_CLASSES} ${TB_SHARE_JAVA_SOURCES}
  COMMAND ${CMAKE_COMMAND} -E touch ${TB_SHARE_CLASSES_STAMP}
  DEPENDS ${TB_SHARE_JAVA_SOURCES}
  COMMENT "Compiling the stand-in Android classes")
add_custom_target(tarrowby_jni_share_classes ALL DEPENDS ${TB_SHARE_CLASSES_STAMP})

add_executable(tarrowby_jni_share_tests
  ${CMAKE_SOURCE_DIR}/tests/engine/platform/jni/share/share_jni_test.cc
  ${CMAKE_SOURCE_DIR}/tests/engine/platform/jni/java_vm_host.cc
  ${CMAKE_SOURCE_DIR}/tests/engine/platform/jni/jni_fault_injector.cc
  ${CMAKE_SOURCE_DIR}/engine/platform/jni_locale.cpp
  ${CMAKE_SOURCE_DIR}/engine/platform/jni_share.cpp
  ${CMAKE_SOURCE_DIR}/game/frontend/share_message.cpp
  ${CMAKE_SOURCE_DIR}/game/i18n/text_table.cpp)
target_include_directories(tarrowby_jni_share_tests PRIVATE ${CMAKE_SOURCE_DIR} ${JNI_INCLUDE_DIRS})
target_compile_options(tarrowby_jni_share_tests PRIVATE ${TB_WARNINGS})
target_compile_definitions(tarrowby_jni_share_tests PRIVATE TARROWBY_JNI_BRIDGE=1
  TARROWBY_TEXTS_DIR="${CMAKE_SOURCE_DIR}/content/i18n"
  TARROWBY_CONFIGURED_LIBJVM="${JAVA_JVM_LIBRARY}")
target_link_libraries(tarrowby_jni_share_tests PRIVATE GTest::gtest nlohmann_json::nlohmann_json ${CMAKE_DL_LIBS})
add_dependencies(tarrowby_jni_share_tests tarrowby_jni_share_classes)

gtest_discover_tests(tarrowby_jni_share_tests
  TEST_PREFIX "jni.no_android."
  TEST_FILTER "ShareWithoutAndroid.*"
  DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 120 ${TB_JNI_TEST_ENV})
gtest_discover_tests(tarrowby_jni_share_tests
  TEST_PREFIX "jni.stand_ins."
  TEST_FILTER "ShareThroughStandIns.*"
  EXTRA_ARGS --class-path=${TB_SHARE_CLASSES}
  DISCOVERY_TIMEOUT 60
  PROPERTIES TIMEOUT 120 ${TB_JNI_TEST_ENV})
