// The program each system folder's library is linked into whole, with only
// the libraries below it: it builds only while no folder needs one above it.
int main() { return 0; }
