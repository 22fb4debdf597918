// Messages name files as they were given, and a name may hold any byte but
// '/' and NUL: a newline would forge a line, an escape sequence would drive
// the terminal.
#pragma once
#include <string>

namespace cli {

// text as it is when every byte is printable (ASCII, or UTF-8 of printable
// characters); otherwise the whole of it in the shell's $'...' quoting, as
// coreutils shows such names: $'a\nb.pdb: cannot open: ...', with '\' and
// '\'' escaped, \n, \t, \r and \e by name and any other such byte as \xHH.
std::string Shown(const std::string& text);

}  // namespace cli
