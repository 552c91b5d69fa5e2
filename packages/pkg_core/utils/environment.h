#pragma once

#include <string>

namespace ks
{

// The package server's address: the build's PUBLISH_TO, unless a file "ks_build.env" (a JSON
// object) in the working directory or the nearest parent holding one gives another under the key
// "PUBLISH_TO". Only an absolute http or https address with a host is taken from the file; any
// other value leaves the build's and is logged as a WARNING naming the file. Throws
// FileSystemException when the file cannot be looked for or read, FormatException when it is not
// a JSON object.
std::string stringFromEnvironment();

// stringFromEnvironment(), worked out on each thread's first successful read.
const std::string& kPubHostedUrl();

} // namespace ks
