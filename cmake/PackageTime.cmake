# Read by cpack before it packs: the time stamped on the package's members is
# SOURCE_DATE_EPOCH, and when that is unset the time of the commit built, read now so
# that a commit made after configuring counts.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    find_program(ZELVORA_GIT git)
    if(ZELVORA_GIT)
        execute_process(COMMAND "${ZELVORA_GIT}" -C "${CPACK_ZELVORA_SOURCE_DIR}" log -1 --format=%ct
            OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
            RESULT_VARIABLE git_result)
        if(git_result EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
            set(ENV{SOURCE_DATE_EPOCH} "${commit_time}")
        endif()
    endif()
endif()
