# cmake -DSCDOC=scdoc -DSOURCE=page.1.scd -DOUT=build/page.1 -DVERSION=1.2.3.4 -DEPOCH=seconds
#       -P Scdoc.cmake
# Writes OUT (roff) and OUT.gz from SOURCE; each is replaced only when it is complete.
file(READ ${SOURCE} text)
string(REPLACE "{version}" "${VERSION}" text "${text}")
file(WRITE ${OUT}.scd "${text}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${EPOCH} ${SCDOC}
                INPUT_FILE ${OUT}.scd OUTPUT_VARIABLE roff ERROR_VARIABLE error RESULT_VARIABLE result)
file(REMOVE ${OUT}.scd)
if(NOT result EQUAL 0)
    # scdoc says "Error at LINE:COLUMN: ..."; the lines are those of SOURCE.
    message(FATAL_ERROR "${SOURCE}: ${error}")
endif()
# The man macros turn hyphenation on again at the page header, after scdoc's ".nh": a reader
# copies options and paths from the page, so they must never be split at a hyphen of groff's.
string(REGEX REPLACE "(\n\\.TH [^\n]*\n)" "\\1.nh\n" roff "${roff}")
file(WRITE ${OUT}.tmp "${roff}")
file(RENAME ${OUT}.tmp ${OUT})
# -n: no name or time stamp in the header, so the package is the same from build to build.
execute_process(COMMAND gzip -9nc INPUT_FILE ${OUT} OUTPUT_FILE ${OUT}.gz.tmp RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    file(REMOVE ${OUT}.gz.tmp)
    message(FATAL_ERROR "gzip ${OUT} failed: ${result}")
endif()
file(RENAME ${OUT}.gz.tmp ${OUT}.gz)
