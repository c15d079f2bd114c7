#pragma once

class Driver;

// The driver's words for the screen-space UI: the command `click NAME` and the state fields
// `panels`, `buttons` and `texts`.
class UIDriver {
public:
    static void Extend(Driver& driver);
};
