#!/usr/bin/env python3
"""A loopback mail relay for the tests: SMTP on 127.0.0.1 and a free port, STARTTLS offered and
required (unless --plain), no login. It prints "PORT <n>" once it listens. Every mail it takes is
written to the output folder as <n>.json (envelope, TLS state, headers, decoded bodies and
attachments, read back with Python's own mail parser), whole or not at all. It stops on SIGTERM or
after --lifetime seconds, whichever comes first."""

import argparse
import asyncio
import base64
import email
import email.policy
import json
import os
import signal
import ssl

from aiosmtpd.smtp import SMTP


class Handler:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        # A recipient whose local part begins with "reject" does not exist here.
        if address.lower().startswith("reject"):
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        message = email.message_from_bytes(envelope.content, policy=email.policy.default)
        sender = message["From"].addresses[0] if message["From"] else None
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "tls": session.ssl is not None,
            "raw": envelope.content.decode("ascii", "replace"),
            "from_name": sender.display_name if sender else "",
            "from_address": sender.addr_spec if sender else "",
            "to": [a.addr_spec for a in message["To"].addresses] if message["To"] else [],
            "cc": [a.addr_spec for a in message["Cc"].addresses] if message["Cc"] else [],
            "subject": str(message["Subject"] or ""),
            "message_id": str(message["Message-ID"] or ""),
            "date": str(message["Date"] or ""),
            "text": None,
            "html": None,
            "attachments": [],
        }
        body = message.get_body(("plain",))
        if body is not None:
            record["text"] = body.get_content()
        body = message.get_body(("html",))
        if body is not None:
            record["html"] = body.get_content()
        for part in message.iter_attachments():
            record["attachments"].append({
                "filename": part.get_filename() or "",
                "content_type": part.get_content_type(),
                "content_id": str(part["Content-ID"] or ""),
                "disposition": part.get_content_disposition() or "",
                "data": base64.b64encode(part.get_payload(decode=True) or b"").decode("ascii"),
            })
        path = os.path.join(self.folder, "%d.json" % self.count)
        with open(path + ".tmp", "w", encoding="utf-8") as out:
            json.dump(record, out)
        os.replace(path + ".tmp", path)
        return "250 Message accepted for delivery"


async def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--plain", action="store_true")
    parser.add_argument("--lifetime", type=float, default=300)
    args = parser.parse_args()

    context = None
    if not args.plain:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
    handler = Handler(args.out)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(handler, hostname="peer.test", tls_context=context, require_starttls=context is not None,
                     timeout=30),
        "127.0.0.1", 0)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)

    stop = asyncio.Event()
    loop.add_signal_handler(signal.SIGTERM, stop.set)
    try:
        await asyncio.wait_for(stop.wait(), args.lifetime)
    except asyncio.TimeoutError:
        pass
    server.close()


asyncio.run(main())
