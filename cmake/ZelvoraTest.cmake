# One way to register a test, so that `ctest -R <name>` by hand runs it exactly as
# ./test does: same environment, same display, same limits.
#
#   zelvora_add_test(NAME <name>
#       [SOURCES <file>...] [LIBRARIES <target>...]  QtTest executable tst_<name>, the command
#       [SCRIPT <file.py> [<arg>...]]                or a Python script from this folder
#       [COMMAND <command> [<arg>...]]               or any command
#       [DISPLAY]                  on a private X server and window manager of its own
#       [TIMEOUT <seconds>]        default 120
#       [LABELS <label>...]        besides "display" or "fast", which are given
#       [ENVIRONMENT <VAR=value>...]   what this test needs on top
#       [PROPERTIES <property> <value>...])
#
# Every test runs through tools/test-env.sh, which sets the environment: the
# sanitizers' options, the Python helpers' path, and Qt's offscreen platform, or with
# DISPLAY xcb on an Xvfb and openbox of the test's own.
# The scripts use Debian's Python packages (python3-xlib), which only Debian's own
# interpreter has; another python3 first on the PATH would not find them.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(ZELVORA_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ZELVORA_PYTHON)
    set(ZELVORA_PYTHON ${Python3_EXECUTABLE})
endif()

set(ZELVORA_TEST_TIMEOUT 120)

function(zelvora_add_test)
    cmake_parse_arguments(PARSE_ARGV 0 arg "DISPLAY" "NAME;TIMEOUT"
        "SOURCES;LIBRARIES;SCRIPT;COMMAND;LABELS;ENVIRONMENT;PROPERTIES")
    if(NOT arg_NAME)
        message(FATAL_ERROR "zelvora_add_test: NAME is required")
    endif()
    if(arg_UNPARSED_ARGUMENTS)
        message(FATAL_ERROR "zelvora_add_test(${arg_NAME}): unknown arguments ${arg_UNPARSED_ARGUMENTS}")
    endif()

    if(arg_SOURCES)
        set(target tst_${arg_NAME})
        add_executable(${target} ${arg_SOURCES})
        target_link_libraries(${target} PRIVATE ${arg_LIBRARIES} Qt6::Test)
        set(command $<TARGET_FILE:${target}>)
    elseif(arg_SCRIPT)
        list(POP_FRONT arg_SCRIPT script)
        set(command ${ZELVORA_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/${script} ${arg_SCRIPT})
    elseif(arg_COMMAND)
        set(command ${arg_COMMAND})
    else()
        message(FATAL_ERROR "zelvora_add_test(${arg_NAME}): SOURCES, SCRIPT or COMMAND is required")
    endif()

    # The environment is tools/test-env.sh's, the same for a run by hand.
    if(arg_DISPLAY)
        list(PREPEND command --display)
        set(kind display)
    else()
        set(kind fast)
    endif()
    list(PREPEND command ${PROJECT_SOURCE_DIR}/tools/test-env.sh)

    if(NOT arg_TIMEOUT)
        set(arg_TIMEOUT ${ZELVORA_TEST_TIMEOUT})
    endif()

    set(labels ${kind} ${arg_LABELS})
    add_test(NAME ${arg_NAME} COMMAND ${command})
    set_tests_properties(${arg_NAME} PROPERTIES
        LABELS "${labels}"
        TIMEOUT ${arg_TIMEOUT}
        ENVIRONMENT "${arg_ENVIRONMENT}"
        ${arg_PROPERTIES})
endfunction()
