# DOCUMENT must be a PDF file of at least MIN_PAGES pages (and at most MAX_PAGES), so
# that the help opened beside the program is a real document.
if(NOT EXISTS "${DOCUMENT}")
  message(FATAL_ERROR "missing help document ${DOCUMENT}")
endif()
file(READ "${DOCUMENT}" header LIMIT 5 HEX)
if(NOT header STREQUAL "255044462d")  # "%PDF-"
  message(FATAL_ERROR "${DOCUMENT} is not a PDF file")
endif()
file(STRINGS "${DOCUMENT}" pages REGEX "/Type */Page([^s]|$)")
list(LENGTH pages count)
if(count LESS MIN_PAGES OR count GREATER MAX_PAGES)
  message(FATAL_ERROR "${DOCUMENT}: ${count} pages, expected ${MIN_PAGES} to ${MAX_PAGES}")
endif()
file(STRINGS "${DOCUMENT}" trailer REGEX "%%EOF")
if(NOT trailer)
  message(FATAL_ERROR "${DOCUMENT} is cut short: no end-of-file mark")
endif()
