#pragma once
// The operator's side of the console: answer lines (typed or from the bar-code scanner), the Enter that
// starts a board, the discard of keys pressed too early and the press-any-key prompt. The sequence reads
// only through this interface, so tests feed it their own answers.
class IOperatorInput {
public:
    virtual ~IOperatorInput() {}
    // One answer line into `buffer` (cleared first): at most size - 1 characters, the line end kept when
    // it fits; the rest of a longer line is dropped, never left for the next question. False at the end
    // of the input (the console was closed or the input file ended).
    virtual bool ReadLine(char* buffer, int size) = 0;
    // Waits until the operator ends a line (Enter); false at the end of the input.
    virtual bool WaitForEnter() = 0;
    // Drops every keystroke already waiting on the console.
    virtual void DiscardPendingKeys() = 0;
    // The console's press-any-key prompt.
    virtual void Pause() = 0;
};

// The standard input and the program's console.
IOperatorInput& ConsoleInput();
