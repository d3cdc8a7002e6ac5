#pragma once

class QIcon;

namespace lexadon {

// The program's own window icon, a 32x32 image in 16 colours (a thesaurus with a red cross),
// carried by every window of the program.
QIcon windowIcon();

}  // namespace lexadon
