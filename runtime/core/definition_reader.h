// Reads a stored window definition.
//
// The definition is Windows-1251 text, one setting a line:
//
//   # a comment
//   Form Form1
//     Caption = "Kestrune!!!"
//     Label Label1
//       Left = 840
//       BackColor = &H0000C0C0&
//     Frame Frame1
//       CommandButton Command3
//         Caption = "X"
//
// A line "<Class> <Name>" opens a control; its settings and its own controls follow, indented
// two blanks deeper. The first line opens the one Form; every other control stands inside it.
// Within a container the controls are listed front first, so the order is the z-order.
// Values: numbers (8.25, -360), True and False, "text" with "" for a quote in it, colours as
// &H00BBGGRR&, and pictures as the quoted name of an embedded picture file.
//
// A control stands as deep as it is indented: the Form's own controls at depth 1, a button in
// one of their frames at depth 2; menus count the same way. What the desktop spends on a window
// grows with what its definition holds, so the reader bounds it, and refuses the line at which
// a definition first passes one of these limits:
// - 4096 controls besides the Form, menus among them. Qt paints a container's widgets by
//   recursion, a stack frame for each widget in front of the one it paints and for each
//   container above, so the number of widgets bounds the stack whatever the shape. All side by
//   side is the worst, and 4096 take a small part of a thread's stack, with AddressSanitizer as
//   without, since Qt's own code is not instrumented.
// - 64 deep. Nesting costs more than width: Qt's painting and the window's own build recurse
//   once a level, menus when the menu bar is built, and the time to open a window grows faster
//   than its depth; 64 levels open at once.
// - 1024 characters in a quoted text (Windows-1251 takes a byte for each). A label's line that
//   is centred or right-aligned is laid out whole at every paint, wherever it stands, since its
//   place depends on its whole width; and every paint looks a font up by its name.
// - 32 MiB in all, the line break of the line that passes it counted with it. No other limit
//   bounds comments, blank lines, names or numbers. The figure leaves room for every control
//   at the limits above with a dozen settings, each indented 64 deep, so that length alone
//   refuses no such window, while the reader's time and memory stay small.
// The game's window has 59 controls and 6 menus, at most 2 deep, its longest text is 167
// characters, and it is under 10 KB: the limits leave a real window room many times over, and
// keep the desktop far from where it fails or stalls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "form.h"

namespace forms {

class DefinitionError : public std::runtime_error {
public:
    DefinitionError(std::int64_t line, const std::string& what);
    std::int64_t line() const { return line_; }

private:
    std::int64_t line_;
};

class DefinitionReader {
public:
    using PictureExists = std::function<bool(std::string_view name)>;

    static constexpr std::size_t maxControls = 4096;    // besides the Form
    static constexpr std::size_t maxDepth = 64;         // the Form's own controls stand at 1
    static constexpr std::size_t maxText = 1024;        // characters in quotes
    static constexpr std::size_t maxLength = 32 << 20;  // bytes of the whole definition

    // Builds the form, or throws DefinitionError naming the line and what is wrong with it.
    static std::unique_ptr<Form> read(std::string_view windows1251, const PictureExists& pictures);
};

}  // namespace forms
