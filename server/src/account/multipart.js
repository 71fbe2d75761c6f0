// Reads the file parts of a multipart/form-data body held in a Buffer.
'use strict';
const express = require('express');

function boundaryOf(contentType) {
  const match = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(contentType || '');
  return match ? (match[1] || match[2]).trim() : null;
}

// [{ name, fileName, contentType, data }]
function parse(body, contentType) {
  const boundary = boundaryOf(contentType);
  if (!boundary || !Buffer.isBuffer(body)) return [];
  const delimiter = Buffer.from(`--${boundary}`);
  const parts = [];
  let start = body.indexOf(delimiter);
  while (start >= 0) {
    const next = body.indexOf(delimiter, start + delimiter.length);
    if (next < 0) break;
    const chunk = body.subarray(start + delimiter.length + 2, next - 2); // CRLF after the delimiter and before the next
    const headerEnd = chunk.indexOf('\r\n\r\n');
    if (headerEnd >= 0) {
      const headers = chunk.subarray(0, headerEnd).toString('utf8');
      const disposition = /content-disposition:[^\r\n]*/i.exec(headers);
      const name = disposition && /\bname="([^"]*)"/i.exec(disposition[0]);
      const fileName = disposition && /filename="([^"]*)"/i.exec(disposition[0]);
      const type = /content-type:\s*([^\r\n]+)/i.exec(headers);
      parts.push({
        name: name ? name[1] : null, fileName: fileName ? fileName[1] : null,
        contentType: type ? type[1].trim() : null, data: chunk.subarray(headerEnd + 4),
      });
    }
    start = next;
  }
  return parts;
}

// Reads a multipart body into a Buffer. The type is matched by hand: Qt's
// boundaries may hold a "/", which the strict content-type parser refuses
// when it is not quoted, and the body would then be left unread.
function rawBody(limit) {
  return express.raw({ limit, type: (req) => /^multipart\/form-data\b/i.test(req.headers['content-type'] || '') });
}

module.exports = { parse, rawBody };
