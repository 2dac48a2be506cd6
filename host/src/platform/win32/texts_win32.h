#pragma once

namespace kelvo {

// True when the texts the player reads are a right-to-left language's (Hebrew): a message box
// must then be told to read and align from the right, which Windows does not do by itself.
bool textsRightToLeft();

}  // namespace kelvo
