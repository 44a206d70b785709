# Tests of the application core: channel and workers, commands, toasts,
# start-up helpers and the application object driven with fakes.
set(TL_APP_CORE_TEST_DIR ${CMAKE_CURRENT_SOURCE_DIR}/tests/core)
foreach(topic channel_pool commands toast_queue startup app_state)
  tl_add_test(tl-app-core-${topic}-tests ${TL_APP_CORE_TEST_DIR}/${topic}_test.cpp LIBS tl-app)
  target_include_directories(tl-app-core-${topic}-tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src ${TL_APP_CORE_TEST_DIR})
endforeach()
