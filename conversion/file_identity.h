#pragma once
#include <cstdint>
#include <string>

namespace tessaline {

// Which file a name reaches, so that two names compare equal exactly when
// writing to one would write to the other: "x.pdb", "./x.pdb", a link to it,
// a hard link and, where names ignore letter case, "X.PDB".
//
// An existing file is known by its device and inode (on Windows its volume's
// serial number and its file index). A name that does not exist is known by
// its nearest existing folder and the rest of the path below it, which is
// compared as the folder's file system compares names: ignoring letter case
// on Windows and on macOS volumes that ignore it, byte for byte elsewhere.
struct FileIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  std::string missing;  // the rest below an existing folder; "" for an existing file
};

FileIdentity IdentityOf(const std::string& path);

bool operator==(const FileIdentity& a, const FileIdentity& b);
bool operator!=(const FileIdentity& a, const FileIdentity& b);
bool operator<(const FileIdentity& a, const FileIdentity& b);

}  // namespace tessaline
