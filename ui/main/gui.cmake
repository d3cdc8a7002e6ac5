target_sources(lexadon_ui PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/Application.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CapitalsValidator.cpp
    ${CMAKE_CURRENT_LIST_DIR}/InputTranslation.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageBoxes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MessageLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/QtText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ScreenCursor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TTarvik.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TTarvik.ui
    ${CMAKE_CURRENT_LIST_DIR}/ThesaurusGrid.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ThesaurusModel.cpp
    ${CMAKE_CURRENT_LIST_DIR}/WindowIcon.cpp)
target_link_libraries(lexadon_ui PUBLIC lexadon_help)
