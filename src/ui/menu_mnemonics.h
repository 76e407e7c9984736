#pragma once

class QMenu;

namespace larkspan::ui {

// Gives each entry of menu without a mnemonic the first letter of its caption that no other
// entry uses yet, word starts first; entries with a mnemonic keep it. An entry whose letters
// are all taken stays without one.
void AssignMnemonics(QMenu* menu);

} // namespace larkspan::ui
