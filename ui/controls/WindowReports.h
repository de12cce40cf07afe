// The window layer's side of the core's user reports: messages and questions become
// message boxes, busy work a busy cursor.
#pragma once

// Installs the message box and the busy cursor as the core's report handlers.
void InstallWindowReports();
