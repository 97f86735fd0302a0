// Owner of the precompiled header all test executables share; never run.
int main()
{
    return 0;
}
