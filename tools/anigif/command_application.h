#pragma once
// Qt's application object for a command that needs one (view, the remote
// read of play): named "anigif" and given none of the command's arguments,
// which Qt would otherwise read options from. argc and argv live as long as
// the application, as Qt requires. Owns the application.

namespace vexmoro {

template <class Application> class CommandApplication {
public:
    CommandApplication()
        : m_app(m_argc, m_argv)
    {
    }
    CommandApplication(const CommandApplication&) = delete;
    CommandApplication& operator=(const CommandApplication&) = delete;

private:
    int m_argc = 1;
    char m_name[7] = "anigif";
    char* m_argv[2] = {m_name, nullptr};
    Application m_app;
};

} // namespace vexmoro
