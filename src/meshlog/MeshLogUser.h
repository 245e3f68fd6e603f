#pragma once
// What the layer analysis needs from the window it runs in. The GUI implements it over its
// dialogs seam and the mesh-log text box; tests script it.
#include <string>

namespace korvane::meshlog {

class MeshLogUser {
public:
    virtual ~MeshLogUser() = default;
    // Replaces the whole text of the mesh-log text box (CR LF line ends).
    virtual void show(const std::string &text) = 0;
    // Input box with the program's title; the empty text when cancelled.
    virtual std::string ask(const std::string &prompt, const std::string &defaultText) = 0;
    // OK-only message box with the program's title.
    virtual void tell(const std::string &message) = 0;
};

} // namespace korvane::meshlog
