# Installs the build into a fresh temporary prefix, checks that every installed file is in place and
# that the installed programs run, then removes the prefix.
#   cmake -DBUILD_DIR=<build> -DWITH_GUI=ON|OFF -DWITH_SIM=ON|OFF -DWITH_MAN=ON|OFF -P check_install.cmake
if(DEFINED ENV{TMPDIR} AND IS_DIRECTORY "$ENV{TMPDIR}")
  set(temp "$ENV{TMPDIR}")
else()
  set(temp "/tmp")
endif()
string(RANDOM LENGTH 10 suffix)
set(prefix "${temp}/korvel-install-${suffix}")

execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${prefix}"
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  file(REMOVE_RECURSE "${prefix}")
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(expected bin/korvelctl lib/udev/rules.d/70-korvel-recorder.rules
  share/bash-completion/completions/korvelctl)
if(WITH_SIM)
  list(APPEND expected bin/korvel-sim)
endif()
if(WITH_MAN)
  list(APPEND expected share/man/man1/korvelctl.1)
  if(WITH_GUI)
    list(APPEND expected share/man/man1/korvel-manager.1)
  endif()
  if(WITH_SIM)
    list(APPEND expected share/man/man1/korvel-sim.1)
  endif()
endif()
if(WITH_GUI)
  list(APPEND expected
    bin/korvel-manager
    share/applications/korvel-manager.desktop
    share/icons/hicolor/scalable/apps/korvel-manager.svg
    share/icons/hicolor/16x16/apps/korvel-manager.png
    share/icons/hicolor/256x256/apps/korvel-manager.png
    share/korvel-manager/translations/korvel_ru.qm)
endif()
set(missing "")
foreach(file ${expected})
  if(NOT EXISTS "${prefix}/${file}")
    list(APPEND missing ${file})
  endif()
endforeach()

# The installed programs run from there.
set(failures "")
execute_process(COMMAND "${prefix}/bin/korvelctl" --help
  RESULT_VARIABLE result OUTPUT_VARIABLE help ERROR_VARIABLE help)
if(NOT result EQUAL 0 OR NOT help MATCHES "write-manager")
  list(APPEND failures "korvelctl --help: ${result}\n${help}")
endif()
if(WITH_GUI)
  execute_process(COMMAND "${prefix}/bin/korvel-manager" --version
    RESULT_VARIABLE result OUTPUT_VARIABLE version ERROR_VARIABLE version)
  if(NOT result EQUAL 0 OR NOT version MATCHES "Korvel Manager")
    list(APPEND failures "korvel-manager --version: ${result}\n${version}")
  endif()
endif()

file(REMOVE_RECURSE "${prefix}")
if(missing OR failures)
  message(FATAL_ERROR "Not installed: ${missing}\n${failures}")
endif()
message(STATUS "Installed and ran: ${expected}")
