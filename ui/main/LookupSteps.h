#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace lexadon {

class Table;
struct LookupKeys;

// The two search edits of the lookup window.
enum class LookupEdit {
    Diagnosis,  // ESuchtext: seeks search keys in the tag INDEX_FELD
    Code,       // ESuchICD: seeks codes in the tag ICD_KODE
};

// Start key of the sort order an edit selects: "1" for the diagnosis edit, " " for the code edit.
std::string_view startKey(LookupEdit edit);
// The index tag the focus of an edit selects.
std::string_view indexTag(LookupEdit edit);
// Most characters the edit takes when the user types (15 and 6).
std::size_t maxEditLength(LookupEdit edit);

// What a single-line edit holds when a key press reaches it. Text is Windows-1252; positions
// count bytes from 0; the caret stands at either end of a selection.
struct LookupEditState {
    std::string text;
    std::size_t selStart = 0;
    std::size_t selLength = 0;
    std::size_t caret = 0;
};

// What the window has to do after a key press in a search edit. The chapter line is to be
// refreshed in every case.
struct LookupKeyResult {
    bool swallowed = false;    // the edit must not insert the character
    bool closeWindow = false;  // Esc: close the window as "&Beenden" does
    bool textChanged = false;  // the state's text, selection and caret were set: show them
    std::string message;       // the refusal shown (Windows-1252), empty when accepted
};

// The incremental lookup of the two search edits over the browsing table, whose active tag is
// the order the focus selected. Every seek moves to the first record and seeks the nearest key
// through the index, synchronously; a refused keystroke seeks twice. Errors of the table engine
// pass to the caller, possibly after the keys have changed.
class LookupSteps {
public:
    // `showError` shows a refusal (Windows-1252 text) in a modal error box; it is called while the
    // cursor still stands where the refused key led, before it goes back to the previous key.
    LookupSteps(Table& table, LookupKeys& keys, std::function<void(const std::string&)> showError);

    // Handles the character `c` typed into `edit` (one Windows-1252 byte, as typed, before the
    // edit shows it as a capital). Updates `state` where the edit's text is to change (the text
    // emptied by a selection of more than one character or by a blank, or rebuilt with the point
    // of a code); a character that is not swallowed is then the edit's to insert as usual.
    LookupKeyResult keyPress(LookupEdit edit, LookupEditState& state, char c);

    // The table side of a sort switch to the order `edit` selects: reopen the table shared on the
    // edit's tag, stand on the first record not less than its start key, empty both keys.
    void switchOrder(LookupEdit edit);

private:
    void seek(const std::string& key);
    void seekDiagnosis(LookupEditState& state, char c, LookupKeyResult& result);
    void seekCode(LookupEditState& state, char c, LookupKeyResult& result);
    void refuse(const std::string& message, LookupKeyResult& result);

    Table& m_table;
    LookupKeys& m_keys;
    std::function<void(const std::string&)> m_showError;
};

// What a capitals-only edit limited to `maxLength` characters does with a character that reaches
// it: Backspace deletes the selection or the character before the caret; another control
// character changes nothing; a printable character replaces the selection and is inserted at the
// caret as its capital, unless the edit is full.
void typeIntoEdit(LookupEditState& state, char c, std::size_t maxLength);

// `text` with the letters a to z made capitals, every other byte unchanged.
std::string asciiUpper(std::string_view text);

// `text` without leading and trailing bytes of the codes 0 to 32.
std::string_view trimControls(std::string_view text);

}  // namespace lexadon
