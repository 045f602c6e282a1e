# Runs the screenshot tool under xvfb-run into FOLDER and checks that each picture the help pages
# and the README name is there and is not empty (the exported page's picture comes from Chromium
# in scripts/screenshots.sh; here the page the tutorial's steps saved and exported is checked).
file(REMOVE_RECURSE "${FOLDER}")
execute_process(COMMAND "${XVFB_RUN}" -a -s "-screen 0 1280x1024x24" "${TOOL}" "${FOLDER}" "${FOLDER}/page"
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the screenshot tool failed: ${result}")
endif()
set(pictures main-window properties events library chooser action-editor values-editor text-editor font-dialog
    paragraph-dialog hyperlink-dialog spell-check browser-list exported-code tutorial-page)
foreach(name IN LISTS pictures)
    set(file "${FOLDER}/${name}.png")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "missing ${file}")
    endif()
    file(SIZE "${file}" size)
    if(size LESS 2000)
        message(FATAL_ERROR "${file} is nearly empty (${size} bytes)")
    endif()
endforeach()
file(READ "${FOLDER}/page/first-page.htm" page)
if(NOT page MATCHES "Hello from my first page!")
    message(FATAL_ERROR "the exported page lacks the button's message")
endif()
message(STATUS "all pictures made in ${FOLDER}")
