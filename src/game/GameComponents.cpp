// The game's components register themselves where they are defined; this unit keeps the library
// non-empty while rooms are still being filled.
namespace phalanx {
int gameLibraryAnchor = 0;
}
