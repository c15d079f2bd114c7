#pragma once

class Driver;

// The driver's words for the screen-space UI: the command `click NAME` and the state fields
// `panels`, `buttons`, `texts` and `focus` (the button the keyboard focus is on, or null).
class UIDriver {
public:
    static void Extend(Driver& driver);
};
