// Built from every object of the engine libraries and nothing but the engine's own links:
// a call into Qt Gui or Qt Widgets anywhere in the engine leaves this program unlinkable.
int main()
{
    return 0;
}
