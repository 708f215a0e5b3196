# Builds the outside project against this build tree and runs it on a new sample.
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/files)
execute_process(COMMAND ${MAKE_SAMPLE} ${WORK_DIR}/files COMMAND_ERROR_IS_FATAL ANY)
execute_process(
    COMMAND ${CMAKE_CTEST_COMMAND}
            --build-and-test ${SOURCE_DIR} ${WORK_DIR}/build
            --build-generator ${GENERATOR}
            --build-options -Dkelvra_patch_DIR=${PACKAGE_DIR} -DCMAKE_CXX_COMPILER=${COMPILER}
                            "-DCMAKE_CXX_FLAGS=${FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}"
            --test-command consumer ${WORK_DIR}/files
    COMMAND_ERROR_IS_FATAL ANY)
