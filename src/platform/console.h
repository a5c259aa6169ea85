#pragma once

namespace veneerkit::platform {

// Makes stdout and stderr take UTF-8 bytes as they are: no "\n" turned into "\r\n", shown by a
// console as UTF-8. Called once before any output.
void PrepareUtf8Console();

// Makes stdin and stdout carry a protocol's bytes as they are, and a write to a reader that has
// gone away fail rather than end the process, so that a server exits as it means to.
void PrepareMessageStreams();

}  // namespace veneerkit::platform
