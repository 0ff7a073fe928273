#pragma once

namespace mainwindow {

// The reminder button above the listing: asks the host to remind the
// account of the shown item in gReminderDays days, under the host's
// reminder settings.
void CreateReminder();

}
