// Answers for the program's questions given from outside, for tests that start the real
// program as a process: VISTACRAFT_TEST_ANSWERS holds the answers in order ("yes", "no",
// "ok", "cancel", separated by commas). Each message is printed to stderr as it is
// answered; once the answers run out, a question gets the answer that changes nothing.
#pragma once

// Installs the answers when the variable is set; otherwise changes nothing.
void InstallScriptedAnswers();
