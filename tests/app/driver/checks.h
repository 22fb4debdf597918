// Test outcome reporting of the driver: one line per check, a failure count.
#pragma once
#include <string>

// Prints "ok - what" or "FAIL - what: detail"; returns condition.
bool Check(bool condition, const std::string& what, const std::string& detail = "");
// Checks actual == expected, showing both on failure.
bool CheckEqual(const std::string& actual, const std::string& expected, const std::string& what);
int FailureCount();

// Whole file contents; false when the file cannot be read.
bool ReadWholeFile(const std::string& path, std::string& bytes);
bool FileExists(const std::string& path);
// The file at actual holds exactly the bytes of expected; when expected does
// not exist, actual must not exist either.
bool CheckSameFile(const std::string& actual, const std::string& expected, const std::string& what);
