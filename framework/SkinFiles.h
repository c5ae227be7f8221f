#pragma once
#include <string>
#include <vector>

// The few file-system calls of the skin scan: the sub-folders of a folder in the
// order the system lists them, and whether a path names an existing file.

// Names of the sub-folders of dir (with or without its trailing separator),
// without "." and ".."; empty when the folder does not exist.
std::vector<std::string> ListSubfolderNames(const std::string& dir);
// True for an existing file; a folder or a missing path gives false.
bool IsExistingFile(const std::string& path);
