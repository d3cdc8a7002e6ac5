target_sources(lexadon_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/ChapterIndicator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DetailReport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LookupKeys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LookupSteps.cpp
)
