// The executable's entry: everything happens in Main.
int main() { return 0; }
