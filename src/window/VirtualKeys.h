// The platform's virtual-key numbers for SDL's physical key positions, read as a US layout.
#pragma once

namespace moxtrell {

// The virtual key of an SDL scancode, or 0 for a key that has none. The number pad gives its
// digit and decimal keys while Num Lock is on, and the cursor keys it is printed with otherwise.
int VirtualKeyFromScancode(const int& scancode, const bool& num_lock);

// True when the key message would be a system-key message, which the window does not queue:
// Alt and F10 themselves, and any key that goes down while Alt is held. A key that comes up
// while Alt is held is still queued, so a key pressed before Alt never stays down.
bool IsSystemKey(const int& virtual_key, const bool& down, const bool& alt_held);

}  // namespace moxtrell
