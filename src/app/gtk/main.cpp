// Linux entry point: GTK is started, then the start-up sequence runs the program's windows.
#include <gtk/gtk.h>
#include <sys/stat.h>

#include "app/gtk/port_host.h"

int main(int argc, char** argv) {
  // What the client writes is the player's alone (logins above all); files meant for others
  // to run (the desktop entry, an updated program) set their modes themselves.
  umask(077);
  gtk_init(&argc, &argv);
  mc::gtk::GtkAppHost host;
  mc::LauncherApp app(host, host);
  app.InitInstance();
  return 0;
}
