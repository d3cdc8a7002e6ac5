/*
 * Runs the incremental lookup behind the two search edits, and mirrors what such an edit does with
 * a typed character. keyPress routes each character: a blank restarts the order, Esc asks to
 * close, other control bytes are left to the edit, and printable characters go to seekDiagnosis or
 * seekCode. Those extend the shared LookupKeys, seek, and call refuse when the record reached does
 * not begin with the key; refuse restores m_keys.previous, so previous is saved before current
 * changes. typeIntoEdit stands apart and touches no table.
 */
#include "LookupSteps.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Cp1252.h"
#include "LookupKeys.h"
#include "SearchKey.h"
#include "Table.h"
#include "ThesaurusLayout.h"

namespace lexadon {

namespace {

constexpr char kBlank = ' ';
constexpr char kEsc = 27;
constexpr char kBackspace = 8;
// A rebuilt code puts the caret here, behind the end of any code the edit can hold.
constexpr std::size_t kCaretBehindCode = 9;

// Only bytes 0 to 31 count; 127 and bytes from 128 up are treated as printable.
bool isControl(char c) {
    return static_cast<std::uint8_t>(c) < 32;
}

}  // namespace

std::string_view startKey(LookupEdit edit) {
    return edit == LookupEdit::Diagnosis ? "1" : " ";
}

std::string_view indexTag(LookupEdit edit) {
    return edit == LookupEdit::Diagnosis ? kTagDiagnosis : kTagCode;
}

std::size_t maxEditLength(LookupEdit edit) {
    return edit == LookupEdit::Diagnosis ? 15 : 6;
}

std::string asciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Blanks count as well, so the trailing padding of a stored field drops away.
std::string_view trimControls(std::string_view text) {
    auto isTrimmed = [](char c) { return static_cast<std::uint8_t>(c) <= 32; };
    while (!text.empty() && isTrimmed(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isTrimmed(text.back()))
        text.remove_suffix(1);
    return text;
}

LookupSteps::LookupSteps(Table& table, LookupKeys& keys, std::function<void(const std::string&)> showError)
    : m_table(table), m_keys(keys), m_showError(std::move(showError)) {}

LookupKeyResult LookupSteps::keyPress(LookupEdit edit, LookupEditState& state, char c) {
    LookupKeyResult result;
    // A selection of several characters (as after tabbing into the edit) means: start afresh.
    if (state.selLength > 1) {
        state = LookupEditState{};
        result.textChanged = true;
    }

    if (c == kBlank) {
        // The blank seeks the order's start key, then empties current so that the next character
        // begins a new key instead of extending the start key.
        m_keys.current = std::string(startKey(edit));
        m_keys.previous.clear();
        seek(m_keys.current);
        m_keys.current.clear();
        state = LookupEditState{};
        result.textChanged = true;
        result.swallowed = true;
    } else if (c == kEsc) {
        // Esc changes neither the keys nor the edit; closing is left to the window.
        result.closeWindow = true;
    } else if (isControl(c)) {
        // Backspace, Enter and the like are the edit's own; the keys and the cursor stay.
    } else if (edit == LookupEdit::Diagnosis) {
        seekDiagnosis(state, c, result);
    } else {
        seekCode(state, c, result);
    }
    return result;
}

void LookupSteps::seekDiagnosis(LookupEditState& state, char c, LookupKeyResult& result) {
    // Saved before current changes, so that refuse can return to it.
    m_keys.previous = m_keys.current;
    // The character counts as appended at the end, wherever the caret stands.
    const std::string typed = state.text + c;
    m_keys.current = MakeSearchKey(typed);
    seek(m_keys.current);
    const std::string_view stored = m_table.fieldView(Field::IndexFeld);
    // Only as many stored bytes as the key holds are compared, after trimming; if the nearest
    // record does not begin with the key, the keystroke is refused.
    if (trimControls(stored.substr(0, m_keys.current.size())) != m_keys.current)
        refuse("Diagnose \"" + asciiUpper(typed) + "\" nicht gefunden!", result);
}

void LookupSteps::seekCode(LookupEditState& state, char c, LookupKeyResult& result) {
    m_keys.previous = m_keys.current;
    std::string key = asciiUpper(state.text + c);
    // Codes below the category carry their point in the fourth place; the edit writes it in
    // itself, so the typed character is already part of the rebuilt text.
    if (key.size() > 3 && key[3] != '.') {
        key = key.substr(0, 3) + "." + key.substr(3, 6);
        state.text = key;
        state.selStart = 0;
        state.selLength = 0;
        state.caret = std::min(kCaretBehindCode, key.size());
        result.textChanged = true;
        result.swallowed = true;
    }
    m_keys.current = key;
    seek(m_keys.current);
    const std::string_view stored = m_table.fieldView(Field::IcdKode);
    // Example: the key "A01.5" is accepted on a record whose code begins "A01.5"; a shorter stored
    // code has its trailing blanks trimmed before the comparison.
    if (trimControls(stored.substr(0, m_keys.current.size())) != m_keys.current)
        refuse("ICD-10  \"" + m_keys.current + "\"  nicht gefunden!", result);
}

void LookupSteps::refuse(const std::string& message, LookupKeyResult& result) {
    result.message = message;
    if (m_showError)
        m_showError(message);
    // Seeking back to the previous key is the second seek of a refused keystroke; the result is
    // swallowed so the refused character never appears.
    m_keys.current = m_keys.previous;
    seek(m_keys.current);
    result.swallowed = true;
}

void LookupSteps::seek(const std::string& key) {
    m_table.first();
    m_table.seekNearest(key);
}

void LookupSteps::switchOrder(LookupEdit edit) {
    m_table.close();
    m_table.setExclusive(false);
    m_table.open();
    m_table.setIndexName(std::string(indexTag(edit)));
    // The start key is held only for the seek; both keys end empty, so the next character starts a
    // new key.
    m_keys.current = std::string(startKey(edit));
    seek(m_keys.current);
    m_keys.current.clear();
    m_keys.previous.clear();
}

void typeIntoEdit(LookupEditState& state, char c, std::size_t maxLength) {
    std::string text = state.text;
    // Positions are clamped into the text so a stale state never indexes past its end; selStart is
    // clamped first because selLength depends on it.
    std::size_t selStart = std::min(state.selStart, text.size());
    const std::size_t selLength = std::min(state.selLength, text.size() - selStart);
    std::size_t caret = std::min(state.caret, text.size());

    if (c == kBackspace) {
        if (selLength > 0) {
            text.erase(selStart, selLength);
            caret = selStart;
        } else if (caret > 0) {
            text.erase(caret - 1, 1);
            --caret;
        }
    } else if (isControl(c)) {
        return;
    } else {
        // The selection is erased before the length check, so in a full edit a selected character
        // can still be replaced.
        if (selLength > 0) {
            text.erase(selStart, selLength);
            caret = selStart;
        }
        // Returning here leaves state untouched, and the erasure made in the local copy is
        // dropped.
        if (text.size() >= maxLength)
            return;  // a full edit refuses the character and keeps its selection
        text.insert(caret, 1, upperCp1252(c));
        ++caret;
    }
    // On success the selection collapses to an empty one at the caret.
    state.text = std::move(text);
    state.selStart = caret;
    state.selLength = 0;
    state.caret = caret;
}

}  // namespace lexadon
