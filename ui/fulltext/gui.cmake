# The full-text search window.
target_sources(lexadon_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TFormVTSuche.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TFormVTSuche.h
    ${CMAKE_CURRENT_LIST_DIR}/TFormVTSuche.ui
)
