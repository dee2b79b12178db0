# The engine's and the system's unit tests built for the browser's runtime and
# run under node: every run checks that the code stays portable. Files that
# need a loopback server, another process, a window or the desktop's back ends
# are left to the desktop build.
set(web_test_support ${CMAKE_CURRENT_SOURCE_DIR}/support/temp_dir.cpp ${CMAKE_CURRENT_SOURCE_DIR}/support/xapi_rules.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/app_fixture.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/support/counting/allocation_count.cpp)
set(desktop_only_support "support/(loopback_server|lrs_server|process|window_harness|window_director|driver_scripts|video_test_files|read_only_folder)\\.h|(download|experience)_fixture\\.h")

# Cases that test what the desktop's process has and the browser's has not:
# threads (the page runs on one), process ids, file-size limits, the stderr
# descriptor, and the POSIX storage's writes that reach the file before a
# flush (the storage of these runs buffers until then).
set(web_skipped_engine "HeadlessStorageTest.LocksExcludeOtherHoldersOfTheProcess:InstanceLockTest.ASecondClaimFailsAtOnceNamingTheHolderUntilTheFirstGoes:Log.ProblemsOnlyKeepsInfoAndDebugTracesOffStderrButNotOffTheFileOrCapture:PartFileTest.TargetAppearsOnlyAtCommit")
set(web_skipped_records "OutboxLinesTest.AppendsWhileTheOutboxIsRewrittenLoseNothing:RecordLinesTest.AFailedAppendIsLoggedAndLeavesWholeLinesOnly")

find_program(AED360_NODE node REQUIRED)
foreach(folder engine catalog audio ui content flow pages experience records device core)
  file(GLOB candidates CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
  set(srcs)
  foreach(src ${candidates})
    file(STRINGS ${src} needs_desktop REGEX "${desktop_only_support}|platform/")
    if(NOT needs_desktop)
      list(APPEND srcs ${src})
    endif()
  endforeach()
  if(NOT srcs)
    continue()
  endif()
  add_executable(test_${folder} ${srcs} ${web_test_support})
  target_compile_options(test_${folder} PRIVATE ${AED360_WARNINGS})
  target_include_directories(test_${folder} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(test_${folder} PRIVATE aed360_app gtest gmock gtest_main nlohmann_json::nlohmann_json)
  target_compile_definitions(test_${folder} PRIVATE AED360_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/${folder}/data")
  # Node's own files (fixtures, temporary folders) rather than a file system in memory.
  target_link_options(test_${folder} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
  set(filter)
  if(web_skipped_${folder})
    set(filter --gtest_filter=-${web_skipped_${folder}})
  endif()
  add_test(NAME wasm.${folder} COMMAND ${AED360_NODE} --no-experimental-fetch $<TARGET_FILE:test_${folder}> ${filter})
  set_tests_properties(wasm.${folder} PROPERTIES TIMEOUT 600)
endforeach()

# Checks of the browser's services in a real browser (driven by node).
add_subdirectory(web/services)
# The browser's video player in a real browser (driven by node).
add_subdirectory(web/video)
# The application's page in a real browser (driven by node).
add_subdirectory(web/page)
