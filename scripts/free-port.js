// Prints a TCP port that nothing listens on at 127.0.0.1, for a server that
// is started a while later (the Authentication emulator takes seconds to
// listen). It is taken below the range that the kernel hands out for port 0
// and for outgoing connections, so that the many servers and clients of a
// test run cannot take it in the meantime. Where that range leaves no room
// below it, the kernel's own choice is printed.
"use strict";
const fs = require("fs");
const net = require("net");

let ephemeralLow = 32768;
try {
  ephemeralLow = Number(fs.readFileSync("/proc/sys/net/ipv4/ip_local_port_range", "utf8").trim().split(/\s+/)[0]);
} catch (error) {
  // not Linux: keep the usual start of the range
}
const low = 10000;
const high = ephemeralLow - 1;

function tryPort(port, attemptsLeft) {
  const server = net.createServer();
  server.once("error", () => {
    if (attemptsLeft > 0) pick(attemptsLeft - 1);
    else tryPort(0, 0);
  });
  server.listen(port, "127.0.0.1", () => {
    const chosen = server.address().port;
    server.close(() => console.log(chosen));
  });
}

function pick(attemptsLeft) {
  if (high <= low) return tryPort(0, 0);
  tryPort(low + Math.floor(Math.random() * (high - low + 1)), attemptsLeft);
}

pick(100);
