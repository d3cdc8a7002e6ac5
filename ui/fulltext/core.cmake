# Full-text scan logic, shared by the full-text window and lexadon-tool search.
target_sources(lexadon_core PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FullTextQuery.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FullTextReport.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FullTextScan.cpp
)
