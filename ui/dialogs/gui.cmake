# Window sources of ui/dialogs are added to lexadon_ui here.
target_sources(lexadon_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/TAboutBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TAboutBox.ui
    ${CMAKE_CURRENT_LIST_DIR}/TProgressHinweis.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TProgressHinweis.ui)
